#include "support/TouchTargets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace PlumeTest
{

namespace
{

using Json = nlohmann::ordered_json;

struct Box
{
    double x, y, w, h;
};

Box ToBox(const Json& rect) { return { rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>() }; }

std::string Number(double value)
{
    std::ostringstream out;
    out << std::round(value * 10) / 10;
    return out.str();
}

bool IsAncestor(const std::string& ancestor, const std::string& path)
{
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
}

/// Whether a finger taps it (a button, toggle, text field or other press handler), rather than only dragging it.
bool IsTapped(const Json& object)
{
    for (const Json& kind : object.value("input", Json::array()))
        if (kind == "button" || kind == "toggle" || kind == "textField" || kind == "pointer")
            return true;
    return false;
}

} // namespace

std::string PanelOf(const Json& object)
{
    std::string path = object["path"];
    std::string canvas = object.value("canvas", "");
    if (canvas.empty() || !IsAncestor(canvas, path))
        return canvas;
    size_t next = path.find('/', canvas.size() + 1);
    return path.substr(0, next);
}

std::vector<std::string> CheckTouchTargets(const Json& tree, double minimum)
{
    // Half a pixel of slack for rounding in the dump.
    constexpr double kSlack = 0.5;
    std::vector<std::string> problems;
    Box safe = ToBox(tree["screen"]["safeArea"]);
    std::vector<const Json*> controls;
    for (const Json& object : tree["objects"])
        if (object.value("active", false) && object.value("interactable", false) && object.value("reachable", false) &&
            object.contains("visibleRect") && !object["visibleRect"].is_null())
            controls.push_back(&object);
    for (const Json* object : controls)
    {
        std::string path = (*object)["path"];
        Box rect = ToBox((*object)["rect"]);
        Box shown = ToBox((*object)["visibleRect"]);
        double scale = object->value("scale", 1.0);
        double w = rect.w / scale, h = rect.h / scale;
        if (w + kSlack < minimum || h + kSlack < minimum)
            problems.push_back("'" + path + "' is " + Number(w) + " x " + Number(h) + " reference pixels, under " +
                               Number(minimum));
        bool outside = shown.x + kSlack < safe.x || shown.y + kSlack < safe.y ||
                       shown.x + shown.w > safe.x + safe.w + kSlack || shown.y + shown.h > safe.y + safe.h + kSlack;
        if (outside && !IsTapped(*object))
        {
            // A surface that is only dragged (the stage around the character, a list) may run
            // under the notch as a backdrop does, as long as a finger's worth of it is inside.
            double insideW = std::min(shown.x + shown.w, safe.x + safe.w) - std::max(shown.x, safe.x);
            double insideH = std::min(shown.y + shown.h, safe.y + safe.h) - std::max(shown.y, safe.y);
            outside = insideW / scale + kSlack < minimum || insideH / scale + kSlack < minimum;
        }
        if (outside)
            problems.push_back("'" + path + "' shows at [" + Number(shown.x) + ", " + Number(shown.y) + ", " +
                               Number(shown.w) + ", " + Number(shown.h) + "], outside the safe area");
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const Json& a = *controls[i];
            const Json& b = *controls[j];
            std::string pa = a["path"], pb = b["path"];
            // A control inside another (a cell inside its scroll view) is not beside it.
            if (PanelOf(a) != PanelOf(b) || IsAncestor(pa, pb) || IsAncestor(pb, pa))
                continue;
            Box ra = ToBox(a["visibleRect"]), rb = ToBox(b["visibleRect"]);
            double w = std::min(ra.x + ra.w, rb.x + rb.w) - std::max(ra.x, rb.x);
            double h = std::min(ra.y + ra.h, rb.y + rb.h) - std::max(ra.y, rb.y);
            if (w > kSlack && h > kSlack)
                problems.push_back("'" + pa + "' and '" + pb + "' overlap by " + Number(w) + " x " + Number(h) +
                                   " pixels in the panel '" + PanelOf(a) + "'");
        }
    return problems;
}

} // namespace PlumeTest
