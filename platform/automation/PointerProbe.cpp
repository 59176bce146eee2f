/*
 * Shows pointer events and back-key presses in on-screen texts. Each pointer handler passes a
 * fixed word to Add, which reads the output text back, appends an entry and trims the oldest, so
 * the text itself is the log and several probes can share it. Without an output text nothing is
 * logged, but following a drag still works.
 */
#include "platform/automation/PointerProbe.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIRect.h"

namespace Engine
{

namespace
{
constexpr size_t kShownEntries = 8;
}

void PointerProbe::Describe(TypeBuilder<PointerProbe>& type)
{
    type.Name("Engine.PointerProbe")
        .Field("m_label", &PointerProbe::m_label)
        .Field("m_output", &PointerProbe::m_output)
        .Field("m_logHover", &PointerProbe::m_logHover)
        .Field("m_followDrag", &PointerProbe::m_followDrag)
        .Operation("Clear", &PointerProbe::Clear);
}

void PointerProbe::Clear()
{
    if (UIText* output = m_output.Get())
        output->SetText("");
}

void PointerProbe::Add(const char* event)
{
    UIText* output = m_output.Get();
    if (!output)
        return;
    std::string entry = (m_label.empty() ? GetSceneObject()->GetName() : m_label) + " " + event;
    std::string text = output->GetText();
    // A drag sends one event per move; the log shows a run of them once.
    size_t last = text.rfind(", ");
    // Only the newest entry is compared, so a repeat shows again once another entry came between.
    // The separator is also how entries are counted, so a label containing ", " would count as
    // several.
    std::string lastEntry = last == std::string::npos ? text : text.substr(last + 2);
    if (lastEntry == entry)
        return;
    text = text.empty() ? entry : text + ", " + entry;
    size_t entries = 1;
    for (size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at + 2))
        ++entries;
    // Drops the oldest entries from the front: with nine, the first is cut and the loop stops at
    // eight.
    while (entries-- > kShownEntries)
        text = text.substr(text.find(", ") + 2);
    output->SetText(text);
}

void PointerProbe::OnPointerDown(PointerEventData&) { Add("down"); }
void PointerProbe::OnPointerUp(PointerEventData&) { Add("up"); }
void PointerProbe::OnPointerClick(PointerEventData&) { Add("click"); }
void PointerProbe::OnPointerEnter(PointerEventData&)
{
    if (m_logHover)
        Add("enter");
}
void PointerProbe::OnPointerExit(PointerEventData&)
{
    if (m_logHover)
        Add("exit");
}
void PointerProbe::OnBeginDrag(PointerEventData&)
{
    Add("begin drag");
    // Saved as an anchored position and restored as one in OnEndDrag, although OnDrag moves the
    // object in world space.
    if (UIRect* rect = GetSceneObject()->GetComponent<UIRect>())
        m_dragStart = rect->m_anchoredPosition;
}
void PointerProbe::OnDrag(PointerEventData& data)
{
    Add("drag");
    if (m_followDrag)
        if (UIRect* rect = GetSceneObject()->GetComponent<UIRect>())
            rect->SetWorldPosition(rect->GetWorldPosition() + data.delta);
}
void PointerProbe::OnEndDrag(PointerEventData&)
{
    Add("end drag");
    if (m_followDrag)
        if (UIRect* rect = GetSceneObject()->GetComponent<UIRect>())
            rect->m_anchoredPosition = m_dragStart;
}
void PointerProbe::OnDrop(PointerEventData&) { Add("drop"); }

} // namespace Engine

namespace Engine
{

void BackKeyCounter::Describe(TypeBuilder<BackKeyCounter>& type)
{
    type.Name("Engine.BackKeyCounter").Field("m_output", &BackKeyCounter::m_output);
}

void BackKeyCounter::FrameStep()
{
    if (!BackKey::WasPressedThisFrame())
        return;
    // Counted even when there is no text to show it, so GetCount stays right.
    ++m_count;
    if (UIText* output = m_output.Get())
        output->SetText("Back " + std::to_string(m_count));
}

} // namespace Engine
