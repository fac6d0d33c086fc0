#include "platform/JackMessages.h"

#include <mutex>

#include <dlfcn.h>

namespace
{
void discard(const char*) {}

using MessageFunction = void (*)(const char*);
using SetMessageFunction = void (*)(MessageFunction);

void setThrough(void* library, const char* setterName)
{
    auto* setter = reinterpret_cast<SetMessageFunction>(::dlsym(library, setterName));
    if (setter != nullptr)
        setter(discard);
}
} // namespace

void JackMessages::silence()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // The names the framework loads; the library stays loaded for the whole
                       // run (the framework keeps it too), so the settings hold.
                       void* library = ::dlopen("libjack.so.0", RTLD_LAZY);
                       if (library == nullptr)
                           library = ::dlopen("libjack.so", RTLD_LAZY);
                       if (library == nullptr)
                           return;
                       setThrough(library, "jack_set_error_function");
                       setThrough(library, "jack_set_info_function");
                   });
}
