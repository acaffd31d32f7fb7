#pragma once
// Readable names of game types for log lines ("[Singleton] Instance 'PlayManager' ...").
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

template <class T>
std::string TypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && p ? std::string(p.get()) : std::string(typeid(T).name());
}

// Without namespaces: "Kvo::PopupManager" -> "PopupManager".
template <class T>
std::string ShortTypeName() {
  std::string full = TypeName<T>();
  if (full.find('<') == std::string::npos) {
    auto pos = full.rfind("::");
    if (pos != std::string::npos) return full.substr(pos + 2);
  }
  return full;
}
