// SPDX-License-Identifier: MIT
#include "listing/displayname.h"

namespace tolvane {

namespace {

void replaceBreakers(QChar* from, QChar* to) {
    for (QChar* c = from; c != to; ++c) {
        if (isHiddenBreaker(c->unicode())) {
            *c = QLatin1Char('?');
        }
    }
}

} // namespace

QChar* DisplayNameDecoder::decode(QByteArrayView raw, QChar* out) {
    QChar* end = utf8_.appendToBuffer(out, raw);
    replaceBreakers(out, end);
    return end;
}

QString displayName(QByteArrayView raw) {
    QString shown(DisplayNameDecoder::maxLength(raw.size()), Qt::Uninitialized);
    DisplayNameDecoder decoder;
    QChar* end = decoder.decode(raw, shown.data());
    shown.truncate(end - shown.constData());
    return shown;
}

QString displayText(const QString& text) {
    QString shown = text;
    replaceBreakers(shown.data(), shown.data() + shown.size());
    return shown;
}

} // namespace tolvane
