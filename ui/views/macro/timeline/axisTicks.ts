/**
 * The month and year ticks of the plan timeline's axis: one per month at its first shown Monday, plus the
 * first shown week, with labels thinned so that no two labels sit closer than 34 px.
 *
 * @example
 *   // at 15.7 px a week every month is labelled; at 4 px only the quarters, and January by its year
 *   axisTicks(mondays, 4).filter((t) => t.yearLabel).map((t) => t.yearLabel) → ['2026', '2027', …]
 */

export interface AxisTick {
  index: number;
  /** 0 = January … 11 = December. */
  month: number;
  year: number;
  /** Pixels from the start of the track. */
  left: number;
  yearLabel: string | null;
  monthLabel: string | null;
}

export const axisMonthNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

const labelGapPx = 34;
const narrowWeekPx = 7;
const quarterWeekPx = 3;

function monthStarts(mondays: readonly string[]): Omit<AxisTick, 'left' | 'yearLabel' | 'monthLabel'>[] {
  const starts: Omit<AxisTick, 'left' | 'yearLabel' | 'monthLabel'>[] = [];
  let previousMonth = -1;
  mondays.forEach((monday, index) => {
    const month = Number(monday.slice(5, 7)) - 1;
    if (index === 0 || month !== previousMonth) starts.push({ index, month, year: Number(monday.slice(0, 4)) });
    previousMonth = month;
  });
  return starts;
}

/** The ticks of the shown weeks (their Mondays, in order) at a week width in pixels. */
export function axisTicks(mondays: readonly string[], weekPx: number): AxisTick[] {
  let lastLabelled = -Infinity;
  return monthStarts(mondays).map((start) => {
    const left = start.index * weekPx;
    const yearCandidate = start.month === 0 || start.index === 0;
    const monthCandidate = weekPx >= narrowWeekPx || (weekPx >= quarterWeekPx && start.month % 3 === 0);
    const hasYear = yearCandidate && left - lastLabelled >= labelGapPx;
    const monthGap = hasYear ? 0 : labelGapPx;
    let hasMonth =
      monthCandidate && !(start.month === 0 && weekPx < narrowWeekPx) && left - lastLabelled >= monthGap;
    if (hasYear || hasMonth) lastLabelled = left;
    if (hasYear && weekPx < narrowWeekPx) hasMonth = false;
    return {
      ...start,
      left,
      yearLabel: hasYear ? String(start.year) : null,
      monthLabel: hasMonth ? axisMonthNames[start.month] : null,
    };
  });
}
