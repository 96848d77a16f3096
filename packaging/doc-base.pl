Document: delvo-cfg-manual-pl
Title: Delvo-CFG KT7: instrukcja obsługi
Author: Delvo
Abstract: The user manual in Polish: connecting to Delvo measuring
 instruments, watching their values, reading and editing their parameters,
 configuration folders, the command-line tool and the virtual instrument.
Section: Science/Electronics

Format: PDF
Files: /usr/share/doc/delvo-cfg/manual_delvo-cfg_pl.pdf
