import type { ReactNode } from 'react';

export interface TileProps {
  label: ReactNode;
  value: ReactNode;
  note?: ReactNode;
}

/** A compact figure of the activity card. */
export function SmallTile({ label, value, note }: TileProps) {
  return <Tile label={label} value={value} note={note} valueClass="tile-value small-value" />;
}

/** A figure of the planned-session card. */
export function DetailTile({ label, value, note }: TileProps) {
  return <Tile label={label} value={value} note={note} valueClass="tile-value" />;
}

function Tile({ label, value, note, valueClass }: TileProps & { valueClass: string }) {
  return (
    <div className="tile">
      <div className="tile-label">{label}</div>
      <div className={valueClass}>{value}</div>
      {note !== undefined && note !== null && <div className="tile-note">{note}</div>}
    </div>
  );
}
