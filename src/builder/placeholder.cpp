namespace tome {}
