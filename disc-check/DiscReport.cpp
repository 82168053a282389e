/*
 * Turns a finished check result into plain text, indented JSON or an exit status. The three
 * functions only read the DiscCheckResult they are given, so they can be called in any order. Both
 * outputs keep problems apart from notices, and notices count neither towards the totals nor
 * towards the exit status.
 */
#include "DiscCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject ProblemJson(const DiscProblem &problem)
{
    // A line of 0 means the problem has no line. It becomes JSON null, so the key is present in
    // every object.
    return QJsonObject{
        {QStringLiteral("path"), problem.path},
        {QStringLiteral("line"), problem.line ? QJsonValue(qint64(problem.line)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("kind"), problem.kind},
        {QStringLiteral("message"), problem.message},
    };
}

} // namespace

QByteArray DiscCheckText(const DiscCheckResult &result)
{
    // The text form ends here for an unreadable disc, while the JSON form still writes its lists
    // and counts with "readable" false.
    if (!result.readable)
        return "the disc folder is not a folder or cannot be read\n";
    QString text;
    for (const DiscProblem &problem : result.problems) {
        text += problem.path;
        if (problem.line)
            text += QLatin1Char(':') + QString::number(problem.line);
        text += QStringLiteral(": ") + problem.message + QLatin1Char('\n');
    }
    for (const DiscProblem &notice : result.notices) {
        text += notice.path;
        if (notice.line)
            text += QLatin1Char(':') + QString::number(notice.line);
        text += QStringLiteral(": note: ") + notice.message + QLatin1Char('\n');
    }
    const auto &c = result.counts;
    // The total is the length of the problem list, but the four parts come from the counts array;
    // nothing here makes them agree.
    text += QStringLiteral("%1 problem%2: %3 in the photo index, %4 in lookup lists, %5 photographs, %6 files\n")
                .arg(result.problems.size())
                .arg(result.problems.size() == 1 ? "" : "s")
                .arg(c[DiscProblem::PhotoIndex])
                .arg(c[DiscProblem::LookupList])
                .arg(c[DiscProblem::Photograph])
                .arg(c[DiscProblem::DiscFile]);
    return text.toUtf8();
}

QByteArray DiscCheckJson(const DiscCheckResult &result)
{
    QJsonArray problems;
    for (const DiscProblem &problem : result.problems)
        problems.append(ProblemJson(problem));
    QJsonArray notices;
    for (const DiscProblem &notice : result.notices)
        notices.append(ProblemJson(notice));
    const auto &c = result.counts;
    QJsonObject root{
        {QStringLiteral("readable"), result.readable},
        {QStringLiteral("problems"), problems},
        {QStringLiteral("notices"), notices},
        {QStringLiteral("counts"),
         QJsonObject{
             {QStringLiteral("total"), qint64(result.problems.size())},
             {QStringLiteral("photoIndex"), qint64(c[DiscProblem::PhotoIndex])},
             {QStringLiteral("lookupLists"), qint64(c[DiscProblem::LookupList])},
             {QStringLiteral("photographs"), qint64(c[DiscProblem::Photograph])},
             {QStringLiteral("files"), qint64(c[DiscProblem::DiscFile])},
         }},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int DiscCheckExitStatus(const DiscCheckResult &result)
{
    // This test comes first because a disc that was not read may have an empty problem list, which
    // would otherwise give 0.
    if (!result.readable)
        return 2;
    return result.problems.empty() ? 0 : 1;
}
