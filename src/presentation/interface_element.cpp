/*
 * Carries no behaviour, only a backdrop flag exposed as a field.
 */
#include "presentation/interface_element.h"

#include "platform/type_registry.h"

namespace zh {

void InterfaceElement::Describe(TypeBuilder<InterfaceElement>& t) {
  t.Field("backdrop", &InterfaceElement::backdrop);
}

}  // namespace zh
