/*
 * Counts handles on an object; extra releases leave it at zero.
 */
#include "engine/murv/src/Handlable.h"

namespace murv {

void Handlable::Retain()
{
    ++m_refCount;
}

void Handlable::Release()
{
    if (m_refCount > 0) --m_refCount;
}

}  // namespace murv
