/*
 * Turns exceptions into text for the log, naming config errors by their kind and others by their
 * runtime type.
 */
#include "config/config_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

const char* ConfigError::KindName() const {
  switch (kind_) {
    case EConfigErrorKind::ARGUMENT:
      return "ArgumentError";
    case EConfigErrorKind::ARGUMENT_NULL:
      return "ArgumentNullError";
    case EConfigErrorKind::INVALID_OPERATION:
      return "InvalidOperationError";
    case EConfigErrorKind::FORMAT:
      return "FormatError";
  }
  // Reached only by a value outside the enum, since the switch covers each kind.
  return "ConfigError";
}

std::string ConfigError::Describe(const std::exception& error) {
  if (const auto* config = dynamic_cast<const ConfigError*>(&error))
    return std::string(config->KindName()) + ": " + config->what();
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it; if demangling fails,
  // the raw type name is shown.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return std::string(status == 0 && demangled ? demangled.get() : mangled) + ": " + error.what();
}
