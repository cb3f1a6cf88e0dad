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
