#pragma once
// One model of the catalogue: what it is called, which part it belongs to, how it is
// obtained, what it costs, and the object template that shows it.
#include "game/state/PartData.h"

#include <memory>
#include <string>

namespace Engine
{
class Template;
}

namespace Plume
{

class ObjectPart;
class ModelTemplateTraits;

class PartModelData
{
public:
    enum class GET_TYPE : int
    {
        BEGINNING = 0,
        SHOP = 1,
    };

    /// The object template (null when the model has none).
    const std::shared_ptr<Engine::Template>& objectTemplate() const { return m_template; }
    /// The `ObjectPart` at the template's root; null without a template or without the component.
    /// Defined by the view module (game/view/TemplatePart.cpp), which owns that type.
    ObjectPart* templatePart() const;
    /// What the state reads from the template's root component; null as above.
    const ModelTemplateTraits* templateTraits() const;
    const std::string& templateName() const { return m_templateName; }
    const std::string& guid() const { return m_guid; }
    int uniqueID() const { return m_uniqueID; }
    const std::string& modelName() const { return m_modelName; }
    const PartDataPtr& partData() const { return m_partData; }
    GET_TYPE getType() const { return m_getType; }
    int price() const { return m_iPrice; }
    /// Asset name of the preview image for list cells.
    const std::string& previewSprite() const { return m_spritePreview; }
    /// True when the model's part names this model as its default.
    bool isDefaultModel() const { return m_partData && m_partData->defaultModel() == m_guid; }

    std::string ToString() const;

    std::shared_ptr<Engine::Template> m_template;
    std::string m_templateName;
    std::string m_guid;
    int m_uniqueID { 0 };
    std::string m_modelName;
    PartDataPtr m_partData;
    GET_TYPE m_getType { GET_TYPE::SHOP };
    int m_iPrice { 0 };
    std::string m_spritePreview;
};

using PartModelPtr = std::shared_ptr<const PartModelData>;

} // namespace Plume
