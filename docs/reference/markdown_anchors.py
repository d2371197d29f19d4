#!/usr/bin/env python3
"""Doxygen input filter for the guides: gives each heading after the title the
anchor that a Markdown viewer derives from it, so that links such as
(#checking-translations) work in the reference as they do in the viewer."""
import re
import sys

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
        print(text)
