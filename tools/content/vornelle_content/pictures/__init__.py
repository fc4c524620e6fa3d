"""Every picture of the game, drawn with cairo in one look."""
