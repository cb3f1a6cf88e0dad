/**
 * The week the Week view shows. While it is the current week it follows the day into the next one, as a
 * start on that day would open it; a week the user went to stays. A day that moves on while the Week view
 * is on screen leaves it on its week: an editor, a drag or a typed week may be open in it.
 *
 * @example
 *   const { weekStart, setWeekStart } = useShownWeek(mondayOf(today), view === 'week');
 */
import { useCallback, useState } from 'react';
import { useLatest } from '../platform/hooks/useLatest';

export function useShownWeek(currentWeek: string, onScreen: boolean) {
  // Null while the current week is shown.
  const [chosenWeek, setChosenWeek] = useState<string | null>(null);
  const [weekOfToday, setWeekOfToday] = useState(currentWeek);
  if (weekOfToday !== currentWeek) {
    setWeekOfToday(currentWeek);
    if (chosenWeek === null && onScreen) setChosenWeek(weekOfToday);
  }
  // Compared with the week of the render the press was made on, as "This week" reads it.
  const latestCurrentWeek = useLatest(currentWeek);
  const setWeekStart = useCallback(
    (monday: string) => setChosenWeek(monday === latestCurrentWeek.current ? null : monday),
    [latestCurrentWeek],
  );
  return { weekStart: chosenWeek ?? currentWeek, setWeekStart };
}
