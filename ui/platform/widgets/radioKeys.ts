/**
 * The arrow keys of a radio group: the option `index` of `count` goes to the previous (← ↑) or next (→ ↓)
 * option, wrapping round at either end; Home and End go to the first and the last. Null for any other key.
 *
 * @example
 *   radioStep('ArrowRight', 2, 3) === 0
 */
export function radioStep(key: string, index: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case 'ArrowLeft':
    case 'ArrowUp':
      return (index - 1 + count) % count;
    case 'ArrowRight':
    case 'ArrowDown':
      return (index + 1) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}
