#pragma once

/// A plain object made on first use and kept for the run: T::Instance() creates a T with its parameterless
/// constructor the first time it is asked for. Main thread only.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};
