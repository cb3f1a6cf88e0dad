// The chart kit shows numbers as the rest of the page does.
export { formatOneDecimal, formatSigned, formatWhole } from '../engine/numbers/shown';
