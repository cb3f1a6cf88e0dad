// The colour roles of the brand marks, as theme variables so the marks follow the theme.
export const markColors = {
  line: 'var(--text-secondary)',
  past: 'var(--context)',
  next: 'var(--text-primary)',
  goal: 'var(--accent)',
  cap: 'var(--cap)',
} as const;

/** An image labelled with its title, or hidden from assistive technology when it has none. */
export function markLabel(title: string | undefined) {
  return title ? ({ role: 'img', 'aria-label': title } as const) : ({ 'aria-hidden': true } as const);
}
