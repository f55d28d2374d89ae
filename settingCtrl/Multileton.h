// Process-wide singleton holder of the settings controller.
#pragma once

template <typename T> class CMultileton
{
public:
    virtual ~CMultileton() = default;

    // Creates the object on the first call. No lock: the first call comes from
    // the host's GUI thread before any service can call back.
    static T* instance()
    {
        if (!m_instance1) {
            m_instance1 = new T;
        }
        return m_instance1;
    }

protected:
    static T* m_instance1;
};

template <typename T> T* CMultileton<T>::m_instance1 = nullptr;
