import type { WindowWeek } from '../../engine/season/windowWeeks';

/** The selected week's row, else this week's, else the first that is not past, else the last; null without rows. */
export function selectedRow<Row extends Pick<WindowWeek, 'weekStart' | 'current' | 'past'>>(rows: readonly Row[], selected: string | null): Row | null {
  return (
    rows.find((row) => row.weekStart === selected) ??
    rows.find((row) => row.current) ??
    rows.find((row) => !row.past) ??
    rows[rows.length - 1] ??
    null
  );
}
