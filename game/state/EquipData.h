#pragma once
// What an equip request carries and what `onEquippedModel` announces: a model, where its
// object stands and its message. Not stored.
#include "game/state/PartModelData.h"
#include "platform/render/Math2D.h"

#include <string>

namespace Plume
{

struct EquipData
{
    PartModelPtr m_modelData;
    Engine::Vec2 m_posModel {};
    std::string m_szMessage;

    EquipData() = default;
    EquipData(PartModelPtr modelData, Engine::Vec2 position, std::string szMessage = {})
        : m_modelData(std::move(modelData)), m_posModel(position), m_szMessage(std::move(szMessage))
    {
    }

    const PartModelPtr& modelData() const { return m_modelData; }
    Engine::Vec2 modelPosition() const { return m_posModel; }
    const std::string& message() const { return m_szMessage; }
};

} // namespace Plume
