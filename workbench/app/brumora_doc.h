// The workbench's document: the input grid's parameter object, written and
// read as a file.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "workbench/gridkit/grid_param.h"

namespace brumora {

class CGridWnd;

class CBrumoraDoc : public QObject {
    Q_OBJECT
public:
    explicit CBrumoraDoc(QObject* parent = nullptr);
    ~CBrumoraDoc() override;

    // The view's input grid (not owned) and the parameter object (owned).
    CGridWnd* m_pGridWnd = nullptr;
    std::unique_ptr<gridkit::CGXGridParam> m_pParam;

    // New document: only the name and the path are reset, and the document
    // is unmodified; the parameter object and the input grid keep their
    // contents.
    bool OnNewDocument();

    // Reads path into a new parameter object; only when the whole file was
    // read does it replace the current one (and is attached to the input
    // grid), and the document is unmodified.  On failure the open document,
    // its name, path and modified mark stay as they were, and error says why.
    bool OnOpenDocument(const QString& path, QString& error);

    // Writes the parameter object to path through a temporary file that
    // replaces the old file only when everything was written; the document
    // is then unmodified.  A path that exists and is not a regular file (a
    // folder, a device, a FIFO, a socket, also behind a link) is refused,
    // and is neither opened nor replaced.
    bool OnSaveDocument(const QString& path, QString& error);

    // Modified: something was typed into the input grid since the document
    // was created, opened or saved.
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    QString GetPathName() const { return m_path; }
    QString GetTitle() const { return m_title; }
    // Sets the path after a successful open or save; the title becomes the
    // file's name.
    void SetPathName(const QString& path);

    // The name of a document that has no file yet.
    static QString DefaultTitle();

signals:
    void titleChanged(const QString& title);

private:
    QString m_path;
    QString m_title;
    bool m_bModified = false;
};

}  // namespace brumora
