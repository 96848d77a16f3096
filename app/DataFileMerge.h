// Adding a newer package's entries to the user's own copies of the three
// index files of the data folder, so that a description the package brings
// new can be chosen for a profile and recognised when an instrument reports
// its code. Only what the user's file lacks is added, at its end; nothing
// the user's file holds is changed or removed, and its bytes before the
// addition stay as they were. Each file is replaced in one go, so it is
// always either the old or the extended file.
#pragma once

#include <QString>

struct MergeOutcome
{
    int added = 0;
    QString error; // why the user's file was not extended; empty when it was (or had all)
};

// The catalogue devices.xml: the package's entries (children of the
// document element, told apart by their "type") that the user's catalogue
// lacks, copied as the package writes them. A user catalogue that is not
// UTF-8 or not well-formed is left alone (error set).
MergeOutcome MergeCatalogue(const QString& packageFile, const QString& userFile);

// The identification table dv_id.cfg: the codes of section [kod] that the
// user's table lacks.
MergeOutcome MergeIdTable(const QString& packageFile, const QString& userFile);

// The translation table translation.txt: the lines whose source text the
// user's table lacks, written in the user's file's encoding (Windows-1250,
// or UTF-8/UTF-16 when the file starts with their byte-order mark).
MergeOutcome MergeTranslationTable(const QString& packageFile, const QString& userFile);
