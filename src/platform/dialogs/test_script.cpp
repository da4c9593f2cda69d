/*
 * Turns a script's text into two queues: replies to boxes, kept in answers_, and clicks and
 * closes, kept in windowSteps_. The responder calls print each box and pass it to answers_, while
 * a timer works through the window steps as their widgets appear. The queues run apart, so the
 * script's order between a reply and a window step has no effect.
 */
#include "test_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace folivar::dialogs {

namespace {

const QList<QPair<QString, Answer>> answerNames{
    {QStringLiteral("Ok"), Answer::Ok},       {QStringLiteral("Cancel"), Answer::Cancel},
    {QStringLiteral("Abort"), Answer::Abort}, {QStringLiteral("Retry"), Answer::Retry},
    {QStringLiteral("Ignore"), Answer::Ignore}, {QStringLiteral("Yes"), Answer::Yes},
    {QStringLiteral("No"), Answer::No}};

void report(const char* kind, const QString& text)
{
    QString line = text;
    // Keeps one box to one line of output: "Saved.\nGo on?" is printed as "box: Saved. Go on?".
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    std::fprintf(stdout, "%s: %s\n", kind, line.toUtf8().constData());
    // Output to a pipe is buffered in blocks; the flush lets the reading process see the box while
    // the program still runs.
    std::fflush(stdout);
}

// The visible, enabled widget of that kind and objectName; nullptr while
// there is none.
template <typename Kind>
Kind* shown(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* found = qobject_cast<Kind*>(widget); found && widget->objectName() == name && widget->isVisible() && widget->isEnabled())
            return found;
    return nullptr;
}

} // namespace

std::unique_ptr<TestScript> TestScript::fromEnvironment()
{
    const QString path = qEnvironmentVariable("FOLIVAR_TEST_SCRIPT");
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("The test script %s cannot be read.", qPrintable(path));
    return std::make_unique<TestScript>(QString::fromUtf8(file.readAll()).split(u'\n'));
}

TestScript::TestScript(const QStringList& lines) : previous_(responder())
{
    for (const QString& raw : lines) {
        // The cut at "#" comes first, so no argument can hold that character. "type two words #
        // name" gives the step "type" and the argument "two words".
        const QString line = raw.section(u'#', 0, 0).trimmed();
        const QString step = line.section(u' ', 0, 0);
        const QString argument = line.section(u' ', 1).trimmed();
        if (line.isEmpty())
            continue;
        if (step == QLatin1String("answer")) {
            const auto named = std::find_if(answerNames.cbegin(), answerNames.cend(),
                                            [&](const auto& a) { return a.first.compare(argument, Qt::CaseInsensitive) == 0; });
            if (named == answerNames.cend())
                qFatal("The test script answers with an unknown button: %s", qPrintable(argument));
            answers_.answer(named->second);
        } else if (step == QLatin1String("type")) {
            answers_.type(argument);
        } else if (step == QLatin1String("cancel")) {
            answers_.cancelInput();
        } else if (step == QLatin1String("click") || step == QLatin1String("close")) {
            windowSteps_.append(line);
        } else {
            qFatal("The test script has an unknown step: %s", qPrintable(line));
        }
    }
    // answers_ installed itself while it was constructed, before previous_ was read, so previous_
    // points to answers_. This call puts the whole script in front of it.
    setResponder(this);
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { playNextStep(); });
    timer_.start();
}

TestScript::~TestScript()
{
    // Puts answers_ back, whose own destructor then restores the responder from before the script.
    setResponder(previous_);
}

void TestScript::playNextStep()
{
    if (windowSteps_.isEmpty()) {
        timer_.stop();
        return;
    }
    // A step whose widget is not shown stays at the front and is tried again at the next timeout,
    // holding back those behind it.
    const QString step = windowSteps_.front().section(u' ', 0, 0);
    const QString name = windowSteps_.front().section(u' ', 1).trimmed();
    if (step == QLatin1String("click")) {
        if (QAbstractButton* button = shown<QAbstractButton>(name)) {
            windowSteps_.pop_front();
            button->click();
        }
    } else if (QWidget* window = shown<QWidget>(name)) {
        windowSteps_.pop_front();
        window->close();
    }
}

Answer TestScript::message(const Message& box)
{
    report("box", box.text);
    return answers_.message(box);
}

std::optional<QString> TestScript::input(const Input& box)
{
    report("input", box.prompt);
    return answers_.input(box);
}

QString TestScript::file(const FileChoice& box)
{
    // No step of the script calls pickFile, so a file box gets an empty path.
    report("file", box.title);
    return answers_.file(box);
}

} // namespace folivar::dialogs
