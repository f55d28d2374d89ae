// Process-wide singleton holder of the settings controller.
#pragma once

#include <atomic>

template <typename T> class CMultileton
{
public:
    virtual ~CMultileton() = default;

    // Creates the object on the first call. No lock: the first call comes from
    // the host's GUI thread before any service can call back.
    static T* instance()
    {
        T* object = m_instance1.load(std::memory_order_acquire);
        if (!object) {
            object = new T;
            m_instance1.store(object, std::memory_order_release);
        }
        return object;
    }

    // The object if there is one, without creating it: for callbacks of the
    // platform's own threads, which may come after the host deleted it.
    static T* existing() { return m_instance1.load(std::memory_order_acquire); }

protected:
    static std::atomic<T*> m_instance1;
};

template <typename T> std::atomic<T*> CMultileton<T>::m_instance1{nullptr};
