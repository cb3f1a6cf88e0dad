/**
 * The page's one cache of worked-out results that outlive a render: a function that remembers its last
 * answer and hands it back, without working anything out, while it is asked again with the same arguments.
 * A view shown again, or one whose values were worked out ahead while the page was idle, so finds them made.
 * By default each argument is compared with Object.is; `same` compares them otherwise (a chart's input by
 * value, or only some of them). With `keyOf`, one last answer is kept for each key (each chart's title).
 *
 * @example
 *   const summaryOf = resultCache(loadSummary); summaryOf(activities, asOf) === summaryOf(activities, asOf)
 *   const model = resultCache(chartModel, { keyOf: (title) => title, same: sameChartInput });
 */
export interface ResultCacheOptions<Args extends unknown[]> {
  /** Whether arguments asked now may take the answer worked out for those asked before. */
  same?: (before: Args, now: Args) => boolean;
  /** The key whose last answer is kept; every call shares one without it. */
  keyOf?: (...args: Args) => string;
}

/** Both lists hold the same values (Object.is) at every place. */
export function sameArguments(before: readonly unknown[], now: readonly unknown[]): boolean {
  return before.length === now.length && before.every((value, i) => Object.is(value, now[i]));
}

export function resultCache<Args extends unknown[], Result>(
  compute: (...args: Args) => Result,
  { same = sameArguments, keyOf }: ResultCacheOptions<Args> = {},
): (...args: Args) => Result {
  const last = new Map<string, { args: Args; result: Result }>();
  return (...args: Args) => {
    const key = keyOf ? keyOf(...args) : '';
    const kept = last.get(key);
    if (kept && same(kept.args, args)) return kept.result;
    const result = compute(...args);
    last.set(key, { args, result });
    return result;
  };
}
