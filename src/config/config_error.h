#pragma once
#include <exception>
#include <stdexcept>
#include <string>

/// What went wrong in a table operation; the kind shows in "Load Config Error:" lines.
enum class EConfigErrorKind { ARGUMENT, ARGUMENT_NULL, INVALID_OPERATION, FORMAT };

/// Raised by the config table engine and its parser. Loading catches it per table.
class ConfigError : public std::runtime_error {
 public:
  ConfigError(EConfigErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  EConfigErrorKind Kind() const { return kind_; }
  const char* KindName() const;

  /// "Kind: message" for any exception; foreign exceptions show their demangled type.
  static std::string Describe(const std::exception& error);

 private:
  EConfigErrorKind kind_;
};
