#pragma once
// One part definition of the catalogue (base body, a kind of clothing, an accessory, ...).
// Its asset name identifies it; it is shared, read-only data once the catalogue is loaded.
#include "game/state/DressingFrame.h"

#include <memory>
#include <string>

namespace Plume
{

class PartData
{
public:
    explicit PartData(std::string assetName) : m_assetName(std::move(assetName)) {}

    const std::string& assetName() const { return m_assetName; }
    const std::string& PartName() const { return m_partName; }
    int Layer() const { return m_layer; }
    int uiOrder() const { return m_uiOrder; }
    bool isReversible() const { return m_reversible; }
    /// Asset name of the inventory tab icon.
    const std::string& Icon() const { return m_spriteIcon; }
    /// `guid` of the model shown when nothing of this part is equipped.
    const std::string& defaultModel() const { return m_defaultModelGUID; }
    bool isExistDefaulModel() const { return !m_defaultModelGUID.empty(); }

    /// "PartData({0}) : PartName = {1}, Layer = {2}".
    std::string ToString() const;

    std::string m_partName;
    int m_layer { 0 };
    int m_uiOrder { 0 };
    bool m_reversible { true };
    std::string m_spriteIcon;
    std::string m_defaultModelGUID;
    /// What the dressing view shows while this part is chosen (catalogue "frame").
    DressingFrame m_dressingFrame { DressingFrame::WHOLE };

private:
    std::string m_assetName;
};

using PartDataPtr = std::shared_ptr<const PartData>;

struct PartDataExtension
{
    /// True for the base body part (asset name "_def_body"), which has no inventory tab.
    static bool IsBaseBody(const PartData* source) { return source && source->assetName() == "_def_body"; }
};

} // namespace Plume
