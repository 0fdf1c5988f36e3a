#include "settings/DecisionsStore.h"

#include "core/text/Texts.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"

namespace orvantis::app {

namespace {

QString ErrorText(const Error& error, std::string_view what, const std::filesystem::path& file)
{
    if (!error.Detail.empty())
        return ToQString(error.Detail);
    return ToQString(what) + QLatin1Char(' ') + FromFsPath(file);
}

} // namespace

DecisionsStore::DecisionsStore(std::filesystem::path file, QObject* parent)
    : QObject(parent), m_file(std::move(file)), m_value(std::make_shared<search::Decisions>())
{}

QString DecisionsStore::Load()
{
    Result<search::LoadedDecisions> loaded = search::LoadDecisionsFile(m_file);
    if (!loaded)
        return ErrorText(loaded.error(), texts::CannotOpenFile, m_file);
    m_value = std::make_shared<search::Decisions>(std::move(loaded->Value));
    emit Changed();
    return loaded->BadLines > 0 ? ToQString(search::SkippedDecisionLinesWarning(loaded->BadLines)) : QString();
}

search::Decisions& DecisionsStore::Writable()
{
    if (m_value.use_count() > 1)
        m_value = std::make_shared<search::Decisions>(*m_value);
    return *m_value;
}

QString DecisionsStore::Add(search::Decision decision)
{
    Writable().Add(std::move(decision));
    emit Changed();
    return Save();
}

QString DecisionsStore::Remove(std::size_t index)
{
    if (!Writable().Remove(index))
        return {};
    emit Changed();
    return Save();
}

QString DecisionsStore::Save()
{
    const Result<Done> saved = search::SaveDecisionsFile(m_file, *m_value);
    return saved ? QString() : ErrorText(saved.error(), texts::CannotWriteFile, m_file);
}

} // namespace orvantis::app
