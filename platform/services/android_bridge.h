#pragma once
// How the game reaches the phone's own Java classes, reduced to what sharing needs: look up a class, create an object,
// read static string and object fields, call instance and static methods. An Android build implements it over JNI; the
// desktop build uses DesktopBridge (desktop_bridge.h).
#include <string>
#include <variant>
#include <vector>

namespace pz {

/// An opaque handle to a class or object on the platform's side; 0 is "none".
struct AndroidObject {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AndroidObject&) const = default;
};

/// A method or constructor argument.
using AndroidValue = std::variant<std::string, AndroidObject>;
using AndroidArgs = std::vector<AndroidValue>;

class AndroidBridge {
  public:
    virtual ~AndroidBridge() = default;

    virtual AndroidObject findClass(const std::string& className) = 0;
    virtual AndroidObject newObject(const std::string& className, const AndroidArgs& args = {}) = 0;
    virtual std::string getStaticString(AndroidObject cls, const std::string& field) = 0;
    virtual AndroidObject getStaticObject(AndroidObject cls, const std::string& field) = 0;
    /// Calls an instance method; its object result, or none.
    virtual AndroidObject call(AndroidObject obj, const std::string& method, const AndroidArgs& args = {}) = 0;
    virtual AndroidObject callStatic(AndroidObject cls, const std::string& method, const AndroidArgs& args = {}) = 0;
    /// The class of the activity hosting the game; its static "currentActivity" holds the live one.
    virtual std::string hostActivityClass() const = 0;

    /// The bridge in use: the one set(), else a process-wide DesktopBridge.
    static AndroidBridge& get();
    /// Not owned; null goes back to the desktop bridge.
    static void set(AndroidBridge* bridge);
};

}  // namespace pz
