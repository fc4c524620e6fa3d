#pragma once
#include <string>

/// An item row that can name its icon and text ids. No row type of the game implements it yet.
class IConfigItemBase {
 public:
  virtual ~IConfigItemBase() = default;
  virtual std::string GetIconPath() const = 0;
  virtual int GetNameId() const = 0;
  virtual int GetDescId() const = 0;
};
