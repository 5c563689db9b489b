/*
 * Turns a template object into a placed node under a parent.
 */
#include "platform/engine/ComponentTemplate.h"

namespace Qor::Platform::Engine {

Node& TemplateObject::InstantiateNode(Node& parent) const {
    Node& copy = source->InstantiateInactive(parent);
    copy.SetLocalPosition(localPosition);
    copy.SetLocalRotation(localRotation);
    copy.SetLocalScale(localScale);
    // Comes last, so components are enabled with their placement already set.
    if (activeSelf) copy.SetActive(true);
    return copy;
}

}  // namespace Qor::Platform::Engine
