// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef THREADOBJECT_P_H
#define THREADOBJECT_P_H

#include <memory>

// The calling thread's T, made on its first use and destroyed with the
// thread. A thread_local object of a shared library is reached through
// calls into the dynamic linker, several per use; this is one load of a
// pointer kept in the initial-exec TLS model, which a library loaded later
// may also use for so few bytes.
template<typename T> class ThreadObject
{
public:
    static T &get()
    {
        T *object = s_object;
        return object ? *object : make();
    }
    // The calling thread's T if it has one: null before its first use and
    // once the thread is ending.
    static T *existing() { return s_object; }

private:
    struct Owner
    {
        std::unique_ptr<T> object = std::make_unique<T>();
        Owner() { s_object = object.get(); }
        ~Owner() { s_object = nullptr; }
    };

    static T &make()
    {
        thread_local Owner owner;
        return *owner.object;
    }

    static inline thread_local T *s_object __attribute__((tls_model("initial-exec"))) = nullptr;
};

#endif
