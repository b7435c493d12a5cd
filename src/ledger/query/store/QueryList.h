#pragma once

// The pop-up lists of the advanced query's text fields.
enum class QueryList
{
    Books,
    People,
    Methods,
    Categories,
    Items,
    Notes,
};
