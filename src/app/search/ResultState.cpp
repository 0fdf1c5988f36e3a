#include "search/ResultState.h"

namespace orvantis::app {

void ResultState::SetRows(int rows)
{
    m_rows = rows;
    emit Changed();
}

void ResultState::MarkSaved(const QString& path)
{
    m_savedPath = path;
    emit Changed();
}

void ResultState::MarkNotSaved()
{
    m_savedPath.clear();
    emit Changed();
}

} // namespace orvantis::app
