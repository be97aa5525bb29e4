/*
 * Publishes the interface component types to a TypeRegistry, pairing a text name with a C++ type
 * and then text names with pointers to its members. It is one run of chained calls: add opens a
 * type, and the field calls after it attach to that type until the next add. Nothing is kept here
 * between calls; the result lives wholly in the registry passed in.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toast_view.h"

namespace engine::ui {

void registerUiTypes(TypeRegistry& r) {
    r.add<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
    r.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
    r.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // Graphic holds the two fields that Image and Text share, and is added ahead of them because
    // both name it as their base through inherits. A field put here need not be listed again under
    // either.
    r.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    r.add<Image>("Image")
        .inherits<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_);
    r.add<Text>("Text")
        .inherits<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("spriteSet", &Text::spriteSet);
    r.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    // Registered by name alone, with no fields to set.
    r.add<ToastView>("ToastView");
    // The text names are separate from the member names: "minValue" stands for min_ and
    // "wholeNumbers" for whole_. Renaming a member leaves the published name alone, while changing
    // the text changes what readers of the registry must ask for.
    r.add<Slider>("Slider")
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_);
}

}  // namespace engine::ui
