#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT
"""Doxygen input filter for the guides: gives each heading after the title the
anchor that a Markdown viewer derives from it, so that links such as
(#checking-translations) work in the reference as they do in the viewer, and
writes code spans that hold a single quote as HTML, since Doxygen 1.9 ends a
code span at such a quote."""
import html
import re
import sys


def quoted_span_as_html(match):
    code = html.escape(match.group(1), quote=False)
    for special in "\\@%#$":
        code = code.replace(special, "\\" + special)
    return "<code>%s</code>" % code


def with_quoted_spans_as_html(text):
    return re.sub(r"`([^`]*'[^`]*)`", quoted_span_as_html, text)

seen = {}
fenced = False
title_done = False
with open(sys.argv[1], encoding="utf-8") as guide:
    for line in guide:
        text = line.rstrip("\n")
        if text.startswith("```"):
            fenced = not fenced
        heading = re.match(r"^(#{1,6})\s+(.*?)\s*$", text)
        if heading and not fenced:
            if not title_done:
                title_done = True
            else:
                slug = re.sub(r"[^\w\- ]", "", heading.group(2).lower()).replace(" ", "-")
                count = seen.get(slug, 0)
                seen[slug] = count + 1
                if count:
                    slug = "%s-%d" % (slug, count)
                text = "%s {#%s}" % (text, slug)
        elif not fenced:
            text = with_quoted_spans_as_html(text)
        print(text)
