// A shared library opened at run time rather than linked, so that a process that never needs it
// never maps it (and the libraries it brings). Functions are bound by name; one the library
// lacks, or any function of a library that could not be opened, is bound to a stand-in that
// does nothing and returns a zero value, so a bound function is never null.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

namespace engine {

class DynamicLibrary {
public:
    // The first of `names` that opens (sonames first, then a development name); kept open for
    // the rest of the process, as a linked library would be.
    DynamicLibrary(std::initializer_list<const char*> names);
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool isOpen() const { return _handle != nullptr; }
    // Why it did not open, for a log line.
    const std::string& getError() const { return _error; }
    // False (and the stand-in bound) when the function is not there.
    template <class Function> bool bind(Function& function, const char* name) const {
        if (void* symbol = find(name)) {
            function = reinterpret_cast<Function>(symbol);
            return true;
        }
        function = &StandIn<Function>::call;
        return false;
    }

private:
    template <class Function> struct StandIn;
    template <class R, class... Args> struct StandIn<R (*)(Args...)> {
        static R call(Args...) { return R(); }
    };
    template <class R, class... Args> struct StandIn<R (*)(Args..., ...)> {
        static R call(Args..., ...) { return R(); }
    };
    void* find(const char* name) const;

    void* _handle = nullptr;
    std::string _error;
};

} // namespace engine
