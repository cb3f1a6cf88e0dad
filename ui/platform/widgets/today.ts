import { useEffect, useState } from 'react';

/**
 * The page's one notion of "today": the machine's local calendar date, read from the clock at each call
 * so that a page left open past midnight moves on with it.
 */
export function todayIso(): string {
  const now = new Date();
  const month = String(now.getMonth() + 1).padStart(2, '0');
  const day = String(now.getDate()).padStart(2, '0');
  return `${String(now.getFullYear()).padStart(4, '0')}-${month}-${day}`;
}

// The day is read again at least this often: a timer's clock stands still while the machine sleeps, so
// one set for midnight before a sleep would come late by the whole sleep.
const longestWaitMs = 60_000;

/** Until a second past the next local midnight, when the clock reads the new day, or the longest wait. */
function msUntilNextRead(now: Date): number {
  const nextDay = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return Math.min(nextDay.getTime() - now.getTime() + 1000, longestWaitMs);
}

/**
 * Today's date for a page that may be left open for days: read from the clock at each render, and the
 * component drawn again once the day changes, so that a window left open overnight shows the new day
 * without waiting for a press. The timer aims just past the next local midnight, never more than a
 * minute ahead, and the day is read again as the window comes back into view or focus.
 *
 * @example
 *   const today = useToday(); // "2026-12-17"
 */
export function useToday(): string {
  const [, setShownDay] = useState(todayIso);
  useEffect(() => {
    let timer: number | undefined;
    const readDay = () => {
      setShownDay(todayIso());
      window.clearTimeout(timer);
      timer = window.setTimeout(readDay, msUntilNextRead(new Date()));
    };
    readDay();
    window.addEventListener('focus', readDay);
    document.addEventListener('visibilitychange', readDay);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('focus', readDay);
      document.removeEventListener('visibilitychange', readDay);
    };
  }, []);
  return todayIso();
}
