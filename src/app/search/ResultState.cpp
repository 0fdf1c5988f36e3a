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
    m_saved = true;
    emit Changed();
}

void ResultState::MarkNotSaved()
{
    m_savedPath.clear();
    m_saved = false;
    emit Changed();
}

void ResultState::NewResult(int rows)
{
    m_rows = rows;
    m_saved = false;
    emit Changed();
}

} // namespace orvantis::app
