#!/usr/bin/env python3
"""Writes assets/scene/cloud.json: the game services' manager, the cloud panel,
the saved-game selection screen and the leaderboard screen. Layout in canvas
pixels (720x1280, origin bottom-left). Run again after changing it and commit
the JSON it writes."""
from scene_nodes import button, full_rt, image, label, node, rt, write

DARK = "#2a1608"
GOLD = "#ffcf4d"
GREY = "#c9c2d6"
RED = "#d9534f"
CENTRE = (0.5, 0.5)


def dim(name, components, children):
    """A full-screen dark cover that takes every click, holding one panel."""
    return node(name, [full_rt(), image("#000000b0", raycast=True)] + components, children, active=False)


def box(name, size, children):
    return node(name, [rt((0, 20), size, CENTRE), image(WHITE_PANEL, "ui_panel")], children)


WHITE_PANEL = "#ffffff"


def tab(name, pos, size, color, text_name, font=36):
    return button(name, pos, size, color, "ui_tab",
                  [label(text_name, "", (0, 0), (size[0] - 20, size[1] - 14), font, DARK)], anchor=CENTRE)


cloud_panel = dim("CloudSavePanel", [], [
    box("CloudBox", (620, 820), [
        label("CloudTitleText", "", (0, 340), (560, 70), 46, "#ffe9a8"),
        # A parchment card behind the notes: their headings are dark red.
        node("CloudNoteCard", [rt((0, 75), (570, 440), CENTRE), image("#efe4c8", "ui_tab", raycast=False)]),
        label("CloudContentText", "", (0, 75), (540, 420), 24, DARK),
        tab("CloudCopyButton", (-140, -215), (230, 80), "#b7d7f0", "CloudCopyText", 30),
        tab("CloudPasteButton", (140, -215), (230, 80), "#b7d7f0", "CloudPasteText", 30),
        tab("CloudSaveDataButton", (-140, -320), (230, 90), GOLD, "CloudSaveDataText"),
        tab("CloudLoadDataButton", (140, -320), (230, 90), GREY, "CloudLoadDataText"),
        tab("CloudExitButton", (265, 365), (70, 70), RED, "CloudExitText", 34),
    ]),
])
# The close mark is the same in both text sets.
cloud_panel["children"][0]["children"][-1]["children"][0]["components"][1]["text"] = "X"

ROWS = 5
select_rows = []
for i in range(ROWS):
    y = 230 - i * 115
    select_rows.append(tab(f"SelectEntry{i}", (-45, y), (470, 100), "#e8dcc0", f"SelectEntryText{i}", 26))
    delete = tab(f"SelectDelete{i}", (240, y), (90, 90), RED, f"SelectDeleteText{i}", 34)
    delete["children"][0]["components"][1]["text"] = "X"
    select_rows.append(delete)
select_panel = dim("SavedGameSelectPanel", [{
    "type": "CloudSelectScreen",
    "titleText": "SelectTitleText",
    "emptyText": "SelectEmptyText",
    "entryButtons": [f"SelectEntry{i}" for i in range(ROWS)],
    "entryTexts": [f"SelectEntryText{i}" for i in range(ROWS)],
    "deleteButtons": [f"SelectDelete{i}" for i in range(ROWS)],
    "cancelButton": "SelectCancelButton",
    "cancelText": "SelectCancelText",
}], [
    box("SelectBox", (640, 900), [
        label("SelectTitleText", "", (0, 370), (580, 70), 42, "#ffe9a8"),
        label("SelectEmptyText", "", (0, 60), (560, 80), 32, "#ffffff"),
    ] + select_rows + [
        tab("SelectCancelButton", (0, -370), (240, 86), GREY, "SelectCancelText"),
    ]),
])

RANK_ROWS = 10
rank_rows = [label(f"RankRow{i}", "", (0, 200 - i * 52), (520, 48), 30, "#ffffff") for i in range(RANK_ROWS)]
rank_panel = dim("LeaderboardPanel", [{
    "type": "LeaderboardScreen",
    "titleText": "RankTitleText",
    "playerText": "RankPlayerText",
    "rowTexts": [f"RankRow{i}" for i in range(RANK_ROWS)],
    "closeButton": "RankCloseButton",
    "closeText": "RankCloseText",
}], [
    box("RankBox", (640, 960), [
        label("RankTitleText", "", (0, 400), (580, 70), 42, "#ffe9a8"),
        label("RankPlayerText", "", (0, 300), (580, 60), 32, GOLD),
    ] + rank_rows + [
        tab("RankCloseButton", (0, -400), (240, 86), GREY, "RankCloseText"),
    ]),
])

canvas = node("CloudCanvas", [{"type": "Canvas", "sortingOrder": 60}, full_rt()],
              [cloud_panel, select_panel, rank_panel])
manager = node("GPGSManager", [{"type": "GPGSManager"}])

write("assets/scene/cloud.json", [manager, canvas])
