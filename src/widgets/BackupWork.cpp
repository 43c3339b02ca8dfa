#include "widgets/BackupWork.h"

#include "core/BackupCopy.h"

#include <QElapsedTimer>

#include <memory>

LongWork::Work backupWork(Database &db, const QString &targetPath, int stepMs)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    auto copy = std::make_shared<BackupCopy>(db, targetPath);
    LongWork::Work work;
    work.kind = QStringLiteral("backup");
    work.title = QStringLiteral("Backup");
    work.form = LongWork::Form::Exclusive;
    work.step = [copy, targetPath, stepMs](LongWork::Progress &progress) {
        // Pieces are copied for a while a step: the dialog is told a few
        // times a second, not after every piece, whose repaint and events
        // cost as much as the copy of the piece on a fast disk.
        QElapsedTimer clock;
        clock.start();
        BackupCopy::State state = copy->step();
        while (state == BackupCopy::State::More && clock.elapsed() < stepMs)
            state = copy->step();
        progress.setStep(QStringLiteral("Copying the database (MB)"));
        // Whole megabytes begun: the count reaches the total with the last byte.
        const auto megabytes = [](qint64 bytes) { return (bytes + kMegabyte - 1) / kMegabyte; };
        progress.setTotal(megabytes(copy->total()));
        progress.setDone(megabytes(copy->done()));
        switch (state) {
        case BackupCopy::State::More:
            return LongWork::Step::More;
        case BackupCopy::State::Done:
            progress.setMessage(targetPath);
            return LongWork::Step::Done;
        case BackupCopy::State::Failed:
            progress.setMessage(copy->error());
            return LongWork::Step::Failed;
        }
        return LongWork::Step::Failed;
    };
    return work;
}
