/*
 * Shows one text in a fixed-size modal window with a closing button; the opener creates the
 * window, hands the text to setHelpText and then runs exec.
 */
#include "accounting/frmHelp.h"

#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QPlainTextEdit>
#include <QPushButton>

frmHelp::frmHelp(QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags())
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(Caption);
    setModal(true);
    setFixedSize(twips(6690), twips(4755));
    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setGeometry(twips(120), twips(120), twips(6405), twips(3990));
    cmdClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(5280), twips(4200), twips(1245), twips(375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Replaces on a copy, so the opener's text keeps its CR LF pairs. The previous content of the box
// is dropped whole, so a second call does not append.
void frmHelp::setHelpText(const QString& text)
{
    // The box breaks lines at LF; a CR left in would show as a stray character.
    txtHelp->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmHelp::cmdClose_Click() { accept(); }
