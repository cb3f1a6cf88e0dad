/** Where the focus goes in the Week view when a press takes the focused session (or the whole week) away. */

/** The detail under the grid, which a session card opens. */
export const weekDetailId = 'week-detail';

/** The first stop of a day in the grid: its first session card, else its "+ Add". */
export function dayStop(view: HTMLElement | null, day: number): HTMLElement | null {
  const column = view?.querySelector<HTMLElement>(`.week-day[data-day="${day}"]`);
  return column?.querySelector<HTMLElement>('.session-card, .done-activity, .add-menu > button') ?? null;
}

/** The grid day that holds `element`, or null when it is not in the grid. */
export function dayOf(element: Element | null): number | null {
  const column = element?.closest<HTMLElement>('.week-day[data-day]');
  return column ? Number(column.dataset.day) : null;
}

/** A session's card in the grid. */
export function sessionCard(view: HTMLElement | null, sessionId: string): HTMLElement | null {
  const cards = view?.querySelectorAll<HTMLElement>('.session-card[data-session-id]') ?? [];
  return [...cards].find((card) => card.dataset.sessionId === sessionId) ?? null;
}
