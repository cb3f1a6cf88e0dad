/**
 * How a long list is mapped item by item: at once, as the engine does it, or a part at a time by a caller
 * that hands the page back its input between the parts. The items come back in their order either way.
 *
 * @example
 *   const activities = await mapAtOnce(rows, activityBuilder());
 */
export type MapItems = <T, R>(items: readonly T[], map: (item: T) => R) => Promise<R[]>;

export const mapAtOnce: MapItems = async (items, map) => items.map((item) => map(item));
