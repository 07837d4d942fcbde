// MethodCall: calls a registered method by name with an argument written as text in content
// (button bindings): the text is read as the method's parameter type (int, float, bool, string, or an
// object given by its path in the scene).
#pragma once

#include <string>
#include <string_view>

namespace wg {

class Component;

class MethodCall {
public:
    // Returns an empty string on success, otherwise why the call could not be made.
    static std::string invoke(Component& target, std::string_view method, std::string_view argument);
};

}  // namespace wg
