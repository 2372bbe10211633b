// The C locale for the calling thread while a scope lasts, whatever the process' locale is (Qt
// sets it from the environment). For libraries that print or read numbers with the C library
// (printf, strtod): inside the scope they write and read a '.' as the decimal point.
#pragma once

#include <locale.h>

namespace quor {

class CLocaleScope {
public:
    CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
        if (c_ != static_cast<locale_t>(0)) previous_ = uselocale(c_);
    }
    ~CLocaleScope() {
        if (c_ != static_cast<locale_t>(0)) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace quor
