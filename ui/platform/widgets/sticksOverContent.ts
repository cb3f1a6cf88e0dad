/**
 * The mark of a box that sticks over the top of the main area's content as it scrolls (a failed write's
 * banner, a view's section bar): the shell scrolls a focused control out from under such boxes.
 *
 * @example
 *   <nav className="section-nav" {...sticksOverContent}>
 */
export const sticksOverContent = { 'data-sticks-over-content': '' } as const;

export const sticksOverContentSelector = '[data-sticks-over-content]';
