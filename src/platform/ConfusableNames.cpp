#include "platform/ConfusableNames.h"

#include "platform/NameForm.h"

#include <unicode/uspoof.h>

#include <memory>

namespace {

struct CheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker per thread: ICU's checker is not shared between threads while it works.
USpoofChecker* checker() {
    thread_local std::unique_ptr<USpoofChecker, CheckerClose> opened = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        if (U_FAILURE(status)) {
            uspoof_close(made);
            made = nullptr;
        }
        return std::unique_ptr<USpoofChecker, CheckerClose>(made);
    }();
    return opened.get();
}

} // namespace

QString ConfusableSkeleton(const QString& text) {
    USpoofChecker* sc = checker();
    if (!sc)
        return QString();
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = int32_t(text.size());
    UErrorCode status = U_ZERO_ERROR;
    QString skeleton(text.size() * 2 + 8, Qt::Uninitialized);
    int32_t size = uspoof_getSkeleton(sc, 0, source, length, reinterpret_cast<UChar*>(skeleton.data()),
                                      int32_t(skeleton.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        skeleton.resize(size);
        status = U_ZERO_ERROR;
        size = uspoof_getSkeleton(sc, 0, source, length, reinterpret_cast<UChar*>(skeleton.data()),
                                  int32_t(skeleton.size()), &status);
    }
    if (U_FAILURE(status))
        return QString();
    skeleton.truncate(size);
    return skeleton;
}

bool ConfusableNames(const QString& a, const QString& b) {
    const QString first = NameForm(a);
    const QString second = NameForm(b);
    // As written, in capitals and in small letters: a capital I reads as a small l, a 0 as a capital O, a Cyrillic a
    // as a Latin one in either case.
    for (auto letters : {+[](const QString& s) { return s; }, +[](const QString& s) { return s.toUpper(); },
                         +[](const QString& s) { return s.toCaseFolded(); }}) {
        const QString one = letters(first);
        const QString other = letters(second);
        const QString oneSkeleton = ConfusableSkeleton(one);
        const QString otherSkeleton = ConfusableSkeleton(other);
        if (oneSkeleton.isNull() || otherSkeleton.isNull() ? one == other : oneSkeleton == otherSkeleton)
            return true;
    }
    return false;
}
