/**
 * A function that remembers its last answer: called again with the same arguments (each the same value
 * or the same object), it answers without working anything out. The view's cards read the same training
 * more than once, and a view shown again reads what it read before.
 *
 * @example
 *   const summary = rememberLast(loadSummary); summary(activities, asOf) === summary(activities, asOf)
 */
export function rememberLast<Args extends unknown[], Result>(compute: (...args: Args) => Result): (...args: Args) => Result {
  let last: { args: Args; result: Result } | null = null;
  return (...args: Args) => {
    if (last && last.args.length === args.length && last.args.every((value, i) => Object.is(value, args[i]))) return last.result;
    last = { args, result: compute(...args) };
    return last.result;
  };
}
